# Sourced by the build scripts. build_jobs prints how many compile jobs to run at once: one per 2 GB of
# free memory (sanitizer builds of the Beast and GL sources need about that each), at most one per
# core, at least one. QUARN_JOBS, when set, is used instead.
build_jobs() {
  if [ -n "${QUARN_JOBS:-}" ]; then
    echo "$QUARN_JOBS"
    return
  fi
  local mem_gb jobs
  mem_gb=$(awk '/MemAvailable/ {print int($2 / 1048576)}' /proc/meminfo)
  jobs=$((mem_gb / 2))
  [ "$jobs" -lt 1 ] && jobs=1
  [ "$jobs" -gt "$(nproc)" ] && jobs=$(nproc)
  echo "$jobs"
}
