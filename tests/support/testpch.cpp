// Compiles the shared precompiled header of the test code; holds no code.
