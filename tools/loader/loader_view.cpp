/*
 * Gives the view interface's virtual destructor its one definition.
 */
#include "tools/loader/loader_view.h"

namespace tavo::loader {

LoaderView::~LoaderView() = default;

}  // namespace tavo::loader
