#!/bin/sh
# Updater benchmark on loopback against the reference upgrade server:
#  - download throughput of the updater beside curl fetching the same file
#    from the same server, for each file size given (MiB, default 256 1024);
#  - the updater's peak memory per size (it must not grow with the file);
#  - 1000 exchanges from 20 concurrent clients without an error;
#  - single exchanges without and with 200 slow clients on 127.0.0.1 that
#    never finish their requests (each under that siege in under 2 s).
# usage: bench/updater-download.sh [build folder] [sizes in MiB...]
# Build the folder without sanitizers for meaningful figures, e.g.
#   cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release && cmake --build build-release -j2
# Note: the updater ends every process named "Quorlex.exe" on this machine.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build-release"}
[ $# -gt 0 ] && shift
sizes=${*:-"256 1024"}
bin="$build/bin"
for program in updater upgrade-server quorlex-host bench_upgrade_load; do
    [ -x "$bin/$program" ] || { echo "missing $bin/$program: build it first" >&2; exit 2; }
done

work=$(mktemp -d)
server_pid=""
cleanup() {
    [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

mkdir -p "$work/release"
echo secret > "$work/tokens.txt"
"$bin/upgrade-server" --key "$root/updater/dev-keys/upgrade-private.hex" --release "$work/release" \
    --tokens "$work/tokens.txt" --host 127.0.0.1 --port 0 > "$work/server.log" 2>&1 &
server_pid=$!
for _ in $(seq 50); do grep -q listening "$work/server.log" && break; sleep 0.1; done
port=$(sed -n 's/.*:\([0-9]*\)$/\1/p' "$work/server.log")
[ -n "$port" ] || { cat "$work/server.log" >&2; exit 1; }

# One installation: the host starts updater/updater, here a wrapper that
# measures the real updater (updater.bin, in the same folder).
install_updater() {
    rm -rf "$work/inst"
    mkdir -p "$work/inst/updater"
    cp "$bin/quorlex-host" "$work/inst/Quorlex.exe"
    cp "$bin/updater" "$work/inst/updater/updater.bin"
    printf '<Config><Update>http://127.0.0.1:%s/api/upgrade</Update></Config>\n' "$port" > "$work/inst/updater/config.xml"
    cat > "$work/inst/updater/updater" <<WRAP
#!/bin/sh
exec /usr/bin/time -f "%e %M" -o "$work/time.txt" "$work/inst/updater/updater.bin"
WRAP
    chmod +x "$work/inst/updater/updater"
}

printf '%-8s %14s %14s %8s %16s\n' "MiB" "curl MB/s" "updater MB/s" "ratio" "updater peak KB"
for size in $sizes; do
    rm -f "$work/release/"*.bin
    head -c "$((size * 1048576))" /dev/urandom > "$work/release/payload.bin"
    bytes=$((size * 1048576))

    curl_speed=$(curl -s -o "$work/curl.out" -w '%{speed_download}' "http://127.0.0.1:$port/files/payload.bin")
    rm -f "$work/curl.out"

    install_updater
    rm -f "$work/time.txt"
    # The updater ends the host, so the host's status tells nothing; its
    # messages do when the updater never ran (another run on this machine
    # may hold the shared memory segment).
    (cd "$work/inst" && QT_QPA_PLATFORM=offscreen QUORLEX_MESSAGES=stderr ./Quorlex.exe update secret) \
        >"$work/host.log" 2>&1 || true
    for _ in $(seq 1200); do [ -s "$work/time.txt" ] && break; sleep 0.5; done
    [ -s "$work/time.txt" ] || { echo "the updater did not finish; the host said:" >&2; cat "$work/host.log" >&2; exit 1; }
    cmp -s "$work/release/payload.bin" "$work/inst/payload.bin" || { echo "updater copy differs" >&2; exit 1; }
    read -r seconds peak < "$work/time.txt"
    awk -v size="$size" -v bytes="$bytes" -v curl="$curl_speed" -v seconds="$seconds" -v peak="$peak" 'BEGIN {
        updater = bytes / seconds;
        printf "%-8s %14.1f %14.1f %8.2f %16d\n", size, curl / 1e6, updater / 1e6, updater / curl, peak }'
done

"$bin/bench_upgrade_load" "$port" "$root/updater/dev-keys/upgrade-public.hex" secret 1000 20
"$bin/bench_upgrade_load" "$port" "$root/updater/dev-keys/upgrade-public.hex" secret 25 1 200
