# The options both benchmarks take. Sourced by run.sh and floor.sh, which set WMS, COUNTS, SECONDS_PER_CASE and
# RESULTS first, and define quick_sizes (what --quick shrinks) and own_option (their other options: it sets
# OWN_SHIFT to how many words it took, 0 when the option is not its own).

usage() { sed -n '2,/^set /{/^#/s/^# \{0,1\}//p}' "$0"; }

parse_args() {
    KEEP=
    while (($#)); do
        OWN_SHIFT=0
        own_option "$@"
        if ((OWN_SHIFT)); then
            shift "$OWN_SHIFT"
            continue
        fi
        case $1 in
        --quick) quick_sizes; SECONDS_PER_CASE=3 RESULTS="$BENCH/results/quick" ;;
        --counts) IFS=, read -ra COUNTS <<<"$2"; shift ;;
        --wms) IFS=, read -ra WMS <<<"$2"; shift ;;
        --seconds) SECONDS_PER_CASE=$2; shift ;;
        --keep) KEEP=1 ;;
        -h | --help) usage; exit 0 ;;
        *) usage >&2; exit 2 ;;
        esac
        shift
    done
}
