#!/usr/bin/env bash
# Prints how many compile jobs to run: one per processor, but no more than half the memory
# available holds at MB_PER_JOB each. The other half is kept for the few heaviest sources, which
# compile in a pool of their own (about 1.4 GB each under gcc; see cmake/ClientTargets.cmake), and
# the kernel kills a compiler that runs out.
# Usage: bash tools/build-jobs.sh [MB_PER_JOB]
set -euo pipefail
per_job=${1:-800}
cpus=$(nproc)
available_mb=$(awk '/^MemAvailable:/ {print int($2 / 1024)}' /proc/meminfo)
by_memory=$(( available_mb / 2 / per_job ))
(( by_memory < 1 )) && by_memory=1
echo $(( by_memory < cpus ? by_memory : cpus ))
