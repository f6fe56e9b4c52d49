#!/usr/bin/env python3
"""Rewrites course descriptions in the compact layout: one floor piece or obstacle per line."""
import json
import sys


def dump(course):
    lines = ["{"]
    keys = list(course.keys())
    for i, k in enumerate(keys):
        v = course[k]
        end = "," if i < len(keys) - 1 else ""
        if isinstance(v, list) and v and isinstance(v[0], (list, dict)):
            lines.append('  "%s": [' % k)
            for j, item in enumerate(v):
                lines.append("    " + json.dumps(item) + ("," if j < len(v) - 1 else ""))
            lines.append("  ]" + end)
        else:
            lines.append('  "%s": %s%s' % (k, json.dumps(v), end))
    lines.append("}")
    return "\n".join(lines) + "\n"


for path in sys.argv[1:]:
    with open(path) as f:
        course = json.load(f)
    with open(path, "w") as f:
        f.write(dump(course))
