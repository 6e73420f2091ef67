#ifndef MALI_GPU_INFO_H
#define MALI_GPU_INFO_H
/* The Mali shader-core count library. */
#ifdef __cplusplus
extern "C" {
#endif

/* The number of shader cores of the device's Mali processor; 0 or less when it cannot tell. */
int MaliGPUInfoGetMaliCoreCount(void);

/* Stand-in only: the count the next calls report (tests and desktop runs). */
void MaliGPUInfoStandInSetCoreCount(int count);

#ifdef __cplusplus
}
#endif
#endif
