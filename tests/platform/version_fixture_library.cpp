// A shared library with nothing in it, for the shell's file type tests.
int Version_Fixture_Library_Answer() {
    return 42;
}
