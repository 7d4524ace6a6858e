#!/usr/bin/env bash
# Fails when a page, dialog, chart or printing file (tools/case-owner.txt says which, by file-name patterns that
# hold in whatever sub-folder the file lives) uses a program-wide alias of the case or its context (Mvars, Getallen,
# ProgramCase(), CurrentCalc(), ...) or finds the main window ambiently (TheMainWindow, TmMain()) more often than
# the table's allow-list leaves it, naming file, line and name. Comments and string literals do not count, nor a
# member of the same name (data.Getallen, m_document->Record()). Untracked sources count too.
set -euo pipefail
# The checkout to check: the argument (as ctest passes it), else the one this script lives in.
cd "${1:-$(dirname "$0")/..}"
table=tools/case-owner.txt
aliases=$(awk '/^aliases-of:/ { print $2 }' "$table")
# The aliases' names: "inline constinit <type>& <name> = Mvars...".
names=$(sed -n 's/^inline constinit[^=]*[&[:space:]]\([A-Za-z_][A-Za-z0-9_]*\)[[:space:]]*= Mvars.*/\1/p' $aliases |
        tr '\n' ' ')

sources() {
    if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h'
    else
        find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.h' \) -type f -print | sed 's|^\./||'
    fi
}

sources | sort -u | grep -v -E '^(tests|bench|fuzz|tools|programcase|build)/' |
    awk -v table="$table" -v aliasnames="$names" '
    function globre(p,    r, i, c) {
        r = "^"
        for (i = 1; i <= length(p); i++) {
            c = substr(p, i, 1)
            if (c == "*") r = r ".*"
            else if (c ~ /[.+?()|\[\]{}^$\\]/) r = r "\\" c
            else r = r c
        }
        return r "$"
    }
    BEGIN {
        np = 0
        while ((getline line < table) > 0) {
            sub(/#.*/, "", line)
            n = split(line, w, /[[:space:]]+/)
            if (n == 0 || w[1] == "") continue
            if (w[1] == "forbidden:") { for (i = 2; i <= n; i++) bad[w[i]] = 1; continue }
            if (w[1] == "allow:") { allow[w[2]] = w[3] + 0; continue }
            if (w[1] == "aliases-of:") continue
            kind = w[1]; sub(/:$/, "", kind)
            for (i = 2; i <= n; i++) { np++; pat[np] = globre(w[i]); patkind[np] = kind }
        }
        na = split(aliasnames, a, " ")
        for (i = 1; i <= na; i++) bad[a[i]] = 1
        failed = 0
    }
    {
        file = $0
        kind = ""
        for (i = 1; i <= np; i++) if (file ~ pat[i]) { kind = patkind[i]; break }
        if (kind == "") next
        base = file; sub(/.*\//, "", base)
        count = 0; report = ""
        incomment = 0; ln = 0
        while ((getline text < file) > 0) {
            ln++
            # Comments and literals out, character by character.
            out = ""; i = 1; L = length(text)
            while (i <= L) {
                c = substr(text, i, 1); c2 = substr(text, i, 2)
                if (incomment) {
                    if (c2 == "*/") { incomment = 0; i += 2 } else i++
                    continue
                }
                if (c2 == "//") break
                if (c2 == "/*") { incomment = 1; i += 2; continue }
                if (c == "\"" || c == "\047") {
                    q = c; i++
                    while (i <= L && substr(text, i, 1) != q) { if (substr(text, i, 1) == "\\") i++; i++ }
                    i++; out = out " "; continue
                }
                out = out c; i++
            }
            if (out ~ /^[[:space:]]*#/) continue
            gsub(/->/, ".", out)
            rest = out; prev = ""
            while (match(rest, /[A-Za-z_][A-Za-z0-9_]*/)) {
                id = substr(rest, RSTART, RLENGTH)
                before = substr(rest, 1, RSTART - 1)
                lastc = before == "" ? prev : substr(before, length(before), 1)
                if (before ~ /[.:][[:space:]]*$/) lastc = "."
                if ((id in bad) && lastc != "." && lastc !~ /[A-Za-z0-9_]/) {
                    count++
                    report = report sprintf("%s:%d: %s (%s) uses %s\n", file, ln, base, kind, id)
                }
                prev = substr(id, length(id), 1)
                rest = substr(rest, RSTART + RLENGTH)
            }
        }
        close(file)
        limit = (base in allow) ? allow[base] : 0
        if (count > limit) {
            printf "%s", report
            printf "%s: %d use(s) of the program-wide case or main window, %d allowed in %s\n", file, count, limit, table
            failed = 1
        } else if (count < limit) {
            printf "%s: %d use(s) left, %d allowed: lower its line in %s\n", file, count, limit, table
        }
        if (ENVIRON["CASE_OWNER_COUNT"] != "" && count > 0) printf "count %s %d %s\n", base, count, kind
    }
    END { exit failed }'
