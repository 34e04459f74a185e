#!/usr/bin/env python3
# Every CTest entry of the build ends in bounded time: each has a TIMEOUT.
# usage: check_time_outs.py CTEST BUILD_DIR
import json
import subprocess
import sys

listing = subprocess.run([sys.argv[1], "--show-only=json-v1"], cwd=sys.argv[2], check=True,
                         capture_output=True, text=True, timeout=60).stdout
missing = [t["name"] for t in json.loads(listing)["tests"]
           if not any(p["name"] == "TIMEOUT" for p in t.get("properties", []))]
for name in missing:
    print(f"{name} has no TIMEOUT")
sys.exit(1 if missing else 0)
