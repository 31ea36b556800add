/* A library of nothing but one function, for tests that load and free a
   library at run time (kavro_test_library.so here, .dll on Windows). Both
   linkers export it without being told. */
int kavro_test_library_answer(void) { return 42; }
