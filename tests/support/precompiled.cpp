// The one source of mivelta_testpch, the target that precompiles tests/support/precompiled.h once
// for every test program.
