# Bash completion for zorvan-calc. The subcommands and their options come from the
# program's own help, so the completion knows what the installed program knows.
_zorvan_calc()
{
    local cur=${COMP_WORDS[COMP_CWORD]}
    local help
    help=$("${COMP_WORDS[0]}" --help 2>/dev/null) || return 0
    if [ "$COMP_CWORD" -eq 1 ]; then
        local commands
        commands=$(printf '%s\n' "$help" | awk '$1 == "zorvan-calc" && $2 ~ /^[a-z]/ { print $2 }' | sort -u)
        COMPREPLY=($(compgen -W "$commands --help --version" -- "$cur"))
        return 0
    fi
    case $cur in
    -*)
        local options
        options=$(printf '%s\n' "$help" | awk -v command="${COMP_WORDS[1]}" '
            $1 == "zorvan-calc" { inside = ($2 == command); next }
            /^$/ { if (inside) done = 1; inside = 0 }
            inside && !done && $1 ~ /^--/ { print $1 }')
        COMPREPLY=($(compgen -W "$options --help" -- "$cur"))
        ;;
    *)
        COMPREPLY=($(compgen -f -- "$cur"))
        ;;
    esac
    return 0
}
complete -o filenames -F _zorvan_calc zorvan-calc
