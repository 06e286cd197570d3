// SPDX-License-Identifier: MIT
// Compiled as game code with one header named on the command line: the layer tests expect engine
// and library headers to stop the compile and platform headers to pass.
#include LAYER_PROBE_HEADER

int LayerProbe() { return 0; }
