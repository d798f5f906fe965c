# Sourced by the build scripts: sets jobs to the number of parallel build
# and test jobs, JOBS from the environment when it is set, else every core.
jobs=${JOBS:-$(nproc)}
case "$jobs" in
  "" | *[!0-9]* | 0*) echo "JOBS must be a whole number from 1 up, not \"$jobs\""; exit 2 ;;
esac
