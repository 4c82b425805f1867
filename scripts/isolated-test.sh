#!/bin/bash
# Runs a test through isolated.sh (same arguments). Where this machine does not let us make a
# network namespace (not root, namespaces forbidden), exits with 77, which CTest reports as a
# skipped test (SKIP_RETURN_CODE 77) instead of a failure.
if ! unshare -n true 2>/dev/null; then
  echo "network namespaces are not permitted here: test skipped"
  exit 77
fi
exec bash "$(dirname "$0")/isolated.sh" "$@"
