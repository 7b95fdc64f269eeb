// A shared library that is not a design package.
extern "C" int VeskNotAPackage() { return 1; }
