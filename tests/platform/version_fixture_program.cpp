// A program with nothing in it, for the version tests to copy and give version sections.
int main() {
    return 0;
}
