#!/usr/bin/env bash
# Fails when a source includes a header of a folder that tools/layers.txt does not allow for its own folder,
# naming file and line. Untracked sources count too, so a new file is checked before it is added.
set -euo pipefail
cd "$(dirname "$0")/.."
table=tools/layers.txt

git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' | sort -u |
    xargs -r grep -n -H -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' |
    awk -v table="$table" '
    BEGIN {
        while ((getline line < table) > 0) {
            sub(/#.*/, "", line)
            n = split(line, w, /[[:space:]]+/)
            if (n == 0 || w[1] == "") continue
            key = w[1]
            if (key == "allow:") { allowed[w[2] " " w[3]] = 1; continue }
            if (key == "no-qt:") { for (i = 2; i <= n; i++) noqt[w[i]] = 1; continue }
            sub(/:$/, "", key)
            known[key] = 1
            may[key " " key] = 1
            for (i = 2; i <= n; i++) may[key " " w[i]] = 1
        }
        bad = 0
    }
    # A folder with a row of its own (printing/core) is its own layer inside its parent.
    function folder(path,    parts) {
        split(path, parts, "/")
        if ((parts[1] "/" parts[2]) in known) return parts[1] "/" parts[2]
        return parts[1]
    }
    {
        # file:line:text
        file = $0; sub(/:.*/, "", file)
        rest = substr($0, length(file) + 2)
        ln = rest; sub(/:.*/, "", ln)
        text = substr(rest, length(ln) + 2)
        if (file !~ /\//) next
        from = folder(file)
        if (!(from in known)) {
            printf "%s:%s: folder %s has no row in %s\n", file, ln, from, table
            bad = 1; next
        }
        if (match(text, /<[^>]*>/)) {
            header = substr(text, RSTART + 1, RLENGTH - 2)
            if ((from in noqt) && header ~ /^(Q|qt)/)
                { printf "%s:%s: %s includes Qt (%s)\n", file, ln, from, header; bad = 1 }
            next
        }
        if (!match(text, /"[^"]*"/)) next
        header = substr(text, RSTART + 1, RLENGTH - 2)
        if (header !~ /\//) next
        to = folder(header)
        if (!(to in known)) next
        if ((from " *") in may || (from " " to) in may || (file " " header) in allowed) next
        printf "%s:%s: %s may not include %s (%s); allowed edges are in %s\n", file, ln, from, to, header, table
        bad = 1
    }
    END { exit bad }'
