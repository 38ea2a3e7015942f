# Sourced by the build scripts: ccache shares results between fresh clones of the
# repository (paths taken relative to the folder that holds them). Needs $root.
export CCACHE_BASEDIR="$(dirname "$root")"
export CCACHE_NOHASHDIR=true
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
