// Placeholder entry until the host lands in this file's next revision.
int main() { return 0; }
