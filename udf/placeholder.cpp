// An exported C function, taking no arguments, that always returns 0.
extern "C" int Vermo_UDF_placeholder() { return 0; }
