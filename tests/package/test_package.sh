#!/bin/sh
# The Debian packages as a user gets them: unpacked into a scratch root, the
# host lists the dialects and writes and reads the example sheet from there,
# exactly as the build tree's host does, and nothing installed leads back
# into the build or source folder.
# Arguments: <build folder> <source folder>. Skipped (77) when the build
# folder holds no packages (scripts/test.sh makes them).
set -eu
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
nc=$(ls "$build"/packages/quorlex-nc_*_amd64.deb 2>/dev/null | head -n 1)
server=$(ls "$build"/packages/quorlex-upgrade-server_*_amd64.deb 2>/dev/null | head -n 1)
if [ -z "$nc" ] || [ -z "$server" ]; then
    echo "no packages in $build/packages: run cpack -G DEB there first"
    exit 77
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
root="$scratch/root"
work="$scratch/work"
mkdir -p "$root" "$work"
dpkg -x "$nc" "$root"
dpkg -x "$server" "$root"
app="$root/opt/quorlex"

failed=0
check() {
    if [ "$1" = ok ]; then echo "ok: $2"; else echo "FAILED: $2"; failed=1; fi
}

# The command on the PATH leads to the installed host.
host="$root/usr/bin/quorlex-host"
[ "$(readlink -f "$host")" = "$app/Quorlex.exe" ] && r=ok || r=no
check $r "/usr/bin/quorlex-host leads to /opt/quorlex/Quorlex.exe"

lines=$("$host" list | wc -l) && r=ok || r=no
[ "$lines" = 77 ] || r=no
check $r "quorlex-host list: a heading and 76 dialects ($lines lines)"
"$host" --lang en list | grep -q "^  1      1       2  1. International standard EIA code$" && r=ok || r=no
check $r "the English translation is installed and found"

# The demo sheet, from the installed examples, gives the build tree's program.
(cd "$app/examples" && "$host" write sheet-3000x1500.json "$work/installed.nc" >"$work/installed.txt") && r=ok || r=no
check $r "write the example sheet"
(cd "$source/examples" && "$build/bin/quorlex-host" write sheet-3000x1500.json "$work/built.nc" >/dev/null)
cmp -s "$work/installed.nc" "$work/built.nc" && r=ok || r=no
check $r "the installed host writes the same program as the build tree's"
(cd "$app/examples" && "$host" read "$work/installed.nc" --job sheet-3000x1500.json >"$work/read.txt") && r=ok || r=no
[ -s "$work/installed.nc.png" ] && [ -s "$work/installed.nc.svg" ] || r=no
check $r "read the program back and draw it"

# Every program and plug-in finds its libraries. (The updater is not run:
# it would take any update test's token and end every host it sees.)
r=ok
for file in "$app/Quorlex.exe" "$app"/plugins/*.so "$app/updater/updater" "$app/server/upgrade-server"; do
    if ldd "$file" | grep -q "not found"; then
        echo "missing libraries of $file:"; ldd "$file" | grep "not found"; r=no
    fi
done
check $r "every installed program and plug-in finds its libraries"
"$app/server/upgrade-server" --help >/dev/null && r=ok || r=no
check $r "the upgrade server starts"
exec_start=$(sed -n 's/^ExecStart=\([^ ]*\).*/\1/p' "$root/lib/systemd/system/quorlex-upgrade-server.service")
[ -x "$root$exec_start" ] && r=ok || r=no
check $r "the service runs the installed server ($exec_start)"

# version.xml lists every file of the suite (links and itself aside).
find "$app" -path "$app/server" -prune -o -type f ! -name version.xml -printf '%P\n' | sort >"$work/files.txt"
sed -n 's/^<FILE version="[^"]*">\(.*\)<\/FILE>$/\1/p' "$app/version.xml" | sort >"$work/listed.txt"
cmp -s "$work/files.txt" "$work/listed.txt" && r=ok || r=no
check $r "version.xml lists every installed file"

# Nothing leads back: links stay inside the root, no library search path,
# no text file names the build or source folder.
r=ok
for link in $(find "$root" -type l); do
    case $(readlink -f "$link") in
        "$root"/*) ;;
        *) echo "link out of the installation: $link"; r=no ;;
    esac
done
for file in $(find "$root" -type f); do
    if head -c 4 "$file" | grep -q "ELF"; then
        if readelf -d "$file" | grep -Eq "RPATH|RUNPATH"; then
            echo "library search path in $file"; r=no
        fi
    elif grep -Fq -e "$build" -e "$source" "$file"; then
        echo "names the build or source folder: $file"; r=no
    fi
done
check $r "no installed file points back into the build or source folder"

# A prefix that cannot be written stops the install with a reason.
touch "$scratch/not-a-folder"
if cmake --install "$build" --prefix "$scratch/not-a-folder/quorlex" >"$work/install.txt" 2>&1; then
    r=no
else
    grep -q "cannot create directory" "$work/install.txt" && r=ok || r=no
fi
check $r "an install prefix that cannot be written fails"

exit $failed
