// Not built yet: the terminal backend starts the program here.
int main() { return 0; }
