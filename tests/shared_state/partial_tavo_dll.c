/* A stand-in for an old or damaged TavoDll with only three of the
 * operations: a caller that needs SetTComp must go on alone.
 * Built as C from the library's own header, which so proves itself plain C. */
#include "shared_state/tavo_dll.h"

short GetTavoVisual(void) { return 0; }
short SetTavoVisual(short value) { return value; }
short GetTComp(void) { return 0; }
