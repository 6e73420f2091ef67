#!/bin/sh
# flow_demo with a damaged session newer than the one it writes: the demo reports the
# damaged file by name, reads its own session back and ends well.
#   flow_demo_damaged_session.sh FLOW_DEMO_BINARY
set -eu
demo="$1"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
mkdir -p "$data/Logs"
printf 'not a session' > "$data/Logs/9999-12-31 23-59-59.stageflowbin"
touch -d '+1 day' "$data/Logs/9999-12-31 23-59-59.stageflowbin"
output="$(TILES_DATA_DIR="$data" "$demo" 2>&1)" || { echo "$output"; echo "flow_demo failed"; exit 1; }
echo "$output" | grep -q 'skipped a damaged session: .*9999-12-31 23-59-59.stageflowbin' ||
    { echo "$output"; echo "the damaged session was not reported"; exit 1; }
echo "$output" | grep -q 'flow_demo: read back ' || { echo "$output"; echo "no session read back"; exit 1; }
