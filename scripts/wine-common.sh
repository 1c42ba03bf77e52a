# Sourced by the scripts that run Windows programs under wine64: one prefix of
# our own, so that no state leaks between runs or from the user's own wine
# set-up, and the wine programs to run.
export WINEDEBUG=-all
export WINEPREFIX="${WINEPREFIX:-${TMPDIR:-/tmp}/tessaline-wine-$(id -u)}"
export WINEDLLOVERRIDES="mscoree,mshtml="
wine=/usr/lib/wine/wine64
[[ -x $wine ]] || wine=$(command -v wine64 || command -v wine)
wineserver=/usr/lib/wine/wineserver
[[ -x $wineserver ]] || wineserver=$(command -v wineserver)

# Makes the prefix on first use.
wine_prefix_ready() {
  if [[ ! -d $WINEPREFIX ]]; then
    "$wine" wineboot -i >/dev/null 2>&1 || true
  fi
}
