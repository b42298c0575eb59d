#!/usr/bin/env bash
# Prints how many compile jobs to run: one per processor, but no more than the memory available
# holds at MB_PER_JOB each (the heaviest sources take close to 2 GB to compile, and the kernel
# kills a compiler that runs out).
# Usage: bash tools/build-jobs.sh [MB_PER_JOB]
set -euo pipefail
per_job=${1:-2048}
cpus=$(nproc)
available_mb=$(awk '/^MemAvailable:/ {print int($2 / 1024)}' /proc/meminfo)
by_memory=$(( available_mb / per_job ))
(( by_memory < 1 )) && by_memory=1
echo $(( by_memory < cpus ? by_memory : cpus ))
