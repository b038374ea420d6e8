#!/usr/bin/env bash
# Whole-process timings of velquor-cli as a repository scanner, run by `./dev bench`:
#   1. `text inspect` of a one-line text, `--help` and `--version`: the median of 20 runs;
#   2. a tree of 5,000 source and Markdown files (headers copied from /usr/include, notes
#      generated, a few with hidden Unicode or a key): one `text inspect DIR` with 1 and with 2
#      workers, against one process per file, and whether both find the same files.
set -euo pipefail
cli=${1:-build/default/cli/velquor-cli}
[ -x "$cli" ] || { echo "no $cli: build first" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 700 "$work"

now_ns() { date +%s%N; }

median_ms() {
    local runs=$1; shift
    local times=()
    for _ in $(seq "$runs"); do
        local start end
        start=$(now_ns); "$@" >/dev/null 2>&1 || true; end=$(now_ns)
        times+=($(( (end - start) / 1000 )))
    done
    printf '%s\n' "${times[@]}" | sort -n | awk '{t[NR]=$1} END {printf "%.1f", t[int((NR+1)/2)]/1000}'
}

echo 'hello world, nothing to see here' > "$work/one.txt"
echo "text inspect, one line (median of 20): $(median_ms 20 "$cli" text inspect "$work/one.txt") ms"
echo "--help (median of 20):                 $(median_ms 20 "$cli" --help) ms"
echo "--version (median of 20):              $(median_ms 20 "$cli" --version) ms"

tree="$work/tree"
mkdir -p "$tree"
count=0
while IFS= read -r -d '' header && [ $count -lt 4000 ]; do
    dest="$tree/src/$(( count / 100 ))/$(basename "$header")"
    mkdir -p "$(dirname "$dest")"
    [ -e "$dest" ] && continue
    head -c 65536 "$header" > "$dest"
    count=$((count + 1))
done < <(find /usr/include -type f \( -name '*.h' -o -name '*.hpp' \) -size -64k -print0 | sort -z)
for i in $(seq 0 999); do
    dir="$tree/docs/$(( i / 50 ))"
    mkdir -p "$dir"
    {
        echo "# Note $i"
        echo
        echo "Plain prose about part $i of the system, with a link to https://example.com/docs/$i."
        case $(( i % 97 )) in
            0) printf 'A hidden\xe2\x80\x8bspace sits here.\n' ;;
            1) echo 'aws_key = AKIAIOSFODNN7EXAMPLE' ;;
        esac
    } > "$dir/note-$i.md"
done
total=$(find "$tree" -type f | wc -l)
echo "tree: $total files"

seconds_since() { awk -v s="$1" -v e="$(now_ns)" 'BEGIN {printf "%.2f", (e - s) / 1e9}'; }
time_s() { local start; start=$(now_ns); "$@" >/dev/null 2>&1 || true; seconds_since "$start"; }
echo "text inspect DIR, 1 worker:   $(time_s "$cli" text inspect "$tree" --jobs 1) s"
echo "text inspect DIR, 2 workers:  $(time_s "$cli" text inspect "$tree" --jobs 2) s"

{ "$cli" text inspect "$tree" --json || true; } | { grep '"needsAttention":true' || true; } | sed -E 's/^\{"path":"([^"]*)".*/\1/' | sort > "$work/scan"
start=$(now_ns)
find "$tree" -type f -print0 | sort -z | while IFS= read -r -d '' file; do
    status=0; "$cli" text inspect "$file" >/dev/null 2>&1 || status=$?
    if [ $status -eq 1 ]; then echo "$file"; fi
done | sort > "$work/loop"
echo "one process per file:         $(seconds_since "$start") s"
if cmp -s "$work/scan" "$work/loop"; then
    echo "same files need attention: $(wc -l < "$work/scan")"
else
    echo "the scan and the per-file loop disagree:"; diff "$work/scan" "$work/loop" || true
    exit 1
fi
