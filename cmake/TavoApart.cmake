# The workstation and the tools are separate programs that meet only in what
# both build on (platform/, protocol/, shared_state/): neither includes the
# other's headers nor links the other's libraries. Checked when the build is
# configured, so a reach across stops the build where it is made.

# The targets defined in the folder `dir` of the source tree and below it.
function(_tavo_targets_under out dir)
  set(found)
  set(pending ${PROJECT_SOURCE_DIR})
  while(pending)
    list(POP_FRONT pending current)
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${current})
    if(relative STREQUAL dir OR relative MATCHES "^${dir}/")
      get_property(targets DIRECTORY ${current} PROPERTY BUILDSYSTEM_TARGETS)
      list(APPEND found ${targets})
    endif()
    get_property(subdirs DIRECTORY ${current} PROPERTY SUBDIRECTORIES)
    list(APPEND pending ${subdirs})
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Every target `target` links, directly or through another of ours.
function(_tavo_link_closure out target)
  set(seen)
  set(pending ${target})
  while(pending)
    list(POP_FRONT pending current)
    if(NOT TARGET ${current} OR current IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${current})
    get_target_property(libs ${current} LINK_LIBRARIES)
    if(libs)
      list(APPEND pending ${libs})
    endif()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# `side` (a folder of the source tree) neither includes headers from nor
# links targets of `other`.
function(_tavo_check_side_apart side other)
  file(GLOB_RECURSE sources ${PROJECT_SOURCE_DIR}/${side}/*.cpp ${PROJECT_SOURCE_DIR}/${side}/*.h)
  foreach(source IN LISTS sources)
    file(STRINGS ${source} reaches REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]${other}/")
    if(reaches)
      file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${source})
      message(FATAL_ERROR "${relative} includes from ${other}/: ${reaches}. What ${side}/ and ${other}/ "
                          "both use belongs in platform/, protocol/ or shared_state/.")
    endif()
  endforeach()
  _tavo_targets_under(ours ${side})
  _tavo_targets_under(theirs ${other})
  foreach(target IN LISTS ours)
    _tavo_link_closure(linked ${target})
    foreach(lib IN LISTS linked)
      if(lib IN_LIST theirs)
        message(FATAL_ERROR "${target} (${side}/) links ${lib} (${other}/). What both use belongs in "
                            "platform/, protocol/ or shared_state/.")
      endif()
    endforeach()
  endforeach()
endfunction()

function(tavo_check_workstation_and_tools_apart)
  _tavo_check_side_apart(workstation tools)
  _tavo_check_side_apart(tools workstation)
endfunction()
