# Sourced by scripts/play and scripts/serve-web: starts kolbrisk-services from build folder $1 on
# port $2 (0: a free one) with data folder $3 and any further arguments, waits until it accepts
# connections, sets $services_url, and stops it again when the calling script exits.
start_services() {
  local build=$1 port=$2 data=$3
  shift 3
  mkdir -p "$data"
  services_out=$(mktemp)
  "$build/tools/kolbrisk-services" --port "$port" --data-dir "$data" "$@" >"$services_out" 2>&1 &
  services_pid=$!
  trap stop_services EXIT

  # The "listening on" line is printed once the services accept connections.
  services_url=""
  for _ in $(seq 1 100); do
    services_url=$(sed -n 's/^listening on \(http:\/\/127\.0\.0\.1:[0-9]*\)$/\1/p' "$services_out")
    if [ -n "$services_url" ]; then break; fi
    if ! kill -0 "$services_pid" 2>/dev/null; then break; fi
    sleep 0.1
  done
  if [ -z "$services_url" ]; then
    echo "$(basename "$0"): kolbrisk-services did not start:" >&2
    cat "$services_out" >&2
    exit 1
  fi
}

stop_services() {
  kill "$services_pid" 2>/dev/null || true
  wait "$services_pid" 2>/dev/null || true
  rm -f "$services_out"
}
