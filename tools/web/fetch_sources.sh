#!/bin/sh
# Downloads Debian's source packages of the libraries the browser build needs, at exactly the
# versions the desktop build is linked against, into DIR. The machine's apt configuration is
# left alone: apt gets a source list, a package list folder and a cache of its own under DIR.
# usage: fetch_sources.sh DIR PACKAGE=VERSION...
set -eu
dir=$1
shift
mkdir -p "$dir/apt/lists/partial" "$dir/apt/cache/archives/partial" "$dir/apt/parts" "$dir/src"
cat >"$dir/apt/sources.list" <<LIST
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm-updates main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian-security bookworm-security main
LIST
apt_own() {
  apt-get -q -o Dir::Etc::SourceList="$dir/apt/sources.list" -o Dir::Etc::SourceParts="$dir/apt/parts" \
    -o Dir::State::Lists="$dir/apt/lists" -o Dir::Cache="$dir/apt/cache" \
    -o Debug::NoLocking=true "$@"
}
apt_own update
cd "$dir/src"
for p in "$@"; do
  apt_own source "$p"
done
