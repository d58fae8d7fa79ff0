// Compiled as a file of one layer that includes one header (LAYER_PROBE_HEADER):
// the build of a layer sees only its own folder and the layers below it.
#include LAYER_PROBE_HEADER
