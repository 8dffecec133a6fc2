// Linked with one whole library and what it declares: the link fails when it calls outside them.
int main() { return 0; }
