// Nothing to run: the program exists to be linked.
int main() { return 0; }
