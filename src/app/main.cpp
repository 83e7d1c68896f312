#include "engine/Engine.h"
int main() { eng::Engine e; return 0; }
