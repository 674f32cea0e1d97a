// Carries the test framework's precompiled header, which every test executable reuses; it runs nothing.
int main() {
    return 0;
}
