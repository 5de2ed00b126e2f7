// The sanitizer build checks for leaks at exit. Starting SDL's video or controller layer
// makes the desktop-bus library keep 1 KB it never frees (a bare SDL program shows the
// same), so that one library is left out of the report; our own code is still checked.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
