#!/bin/sh
# flow_demo with damaged sessions newer than the one it writes (one that is no bzip2
# stream, one whose stream holds 100 zero bytes and no session): the demo reports each
# damaged file by name, reads its own session back and ends well.
#   flow_demo_damaged_session.sh FLOW_DEMO_BINARY
set -eu
demo="$1"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
mkdir -p "$data/Logs"
printf 'not a session' > "$data/Logs/9999-12-31 23-59-59.stageflowbin"
touch -d '+1 day' "$data/Logs/9999-12-31 23-59-59.stageflowbin"
printf '\144\000\000\000\102\132\150\071\061\101\131\046\123\131\123\143\021\231\000\000\000\101\000\100\000\100\000\040\000\041\000\202\203\027\162\105\070\120\220\123\143\021\231' \
    > "$data/Logs/9999-12-31 23-59-58.stageflowbin"
touch -d '+1 day' "$data/Logs/9999-12-31 23-59-58.stageflowbin"
output="$(TILES_DATA_DIR="$data" "$demo" 2>&1)" || { echo "$output"; echo "flow_demo failed"; exit 1; }
echo "$output" | grep -q 'skipped a damaged session: .*9999-12-31 23-59-59.stageflowbin' ||
    { echo "$output"; echo "the damaged session was not reported"; exit 1; }
echo "$output" | grep -q 'skipped a damaged session: .*9999-12-31 23-59-58.stageflowbin: the session file holds no session' ||
    { echo "$output"; echo "the session file holding no session was not reported"; exit 1; }
echo "$output" | grep -q 'flow_demo: read back ' || { echo "$output"; echo "no session read back"; exit 1; }
