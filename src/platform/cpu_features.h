// What the processor offers beyond plain x86-64, for the kernels that have a
// wider version chosen at start.
#pragma once

// True when the processor runs AVX2 instructions. Safe to ask during static
// initialisation, before the runtime has read the processor's features.
inline bool CpuHasAvx2() {
#if defined(__x86_64__)
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
#else
  return false;
#endif
}

// True when the processor runs AVX-512BW instructions and the system keeps
// their registers. As safe as CpuHasAvx2 during static initialisation.
inline bool CpuHasAvx512bw() {
#if defined(__x86_64__)
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx512bw");
#else
  return false;
#endif
}
