# Sourced by the long runs: builds the program in the release and the
# sanitizer builds (RCSIM_RELEASE_BUILD and RCSIM_SANITIZE_BUILD name other
# folders) and leaves their folders in builds[release] and builds[sanitize].
# JOBS=N builds with N parallel jobs (default: every core).
source tools/jobs.sh
declare -A builds=([release]=$(realpath -m "${RCSIM_RELEASE_BUILD:-build/release}")
                   [sanitize]=$(realpath -m "${RCSIM_SANITIZE_BUILD:-build/sanitize}"))
for preset in release sanitize; do
  cmake --preset "$preset" -B "${builds[$preset]}" >/dev/null
  cmake --build "${builds[$preset]}" --target rcsim -j "$jobs"
done
