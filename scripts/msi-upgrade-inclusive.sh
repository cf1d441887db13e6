#!/usr/bin/env bash
# msi-upgrade-inclusive.sh MSI PROPERTY: the Upgrade row that sets PROPERTY
# gets msidbUpgradeAttributesVersionMaxInclusive (0x200), which wixl 0.101
# drops from IncludeMaximum="yes". Without it a rebuild of the same version
# installed over the old one would leave two entries in Apps & features.
# The attributes are part of the row's key, so the row is written anew.
set -euo pipefail
msi=$1 property=$2
# The export ends its lines with CR LF, the last one without.
table() { { msiinfo export "$msi" Upgrade; echo; } | tr -d '\r'; }
row=$(table | awk -F'\t' -v p="$property" '$7 == p')
[ -n "$row" ] || { echo "$msi: no Upgrade row sets $property" >&2; exit 1; }
# Fields one by one: read would merge the tabs around empty ones.
field() { awk -F'\t' -v n="$1" '{ print $n }' <<<"$row"; }
code=$(field 1) min=$(field 2) max=$(field 3) language=$(field 4) attributes=$(field 5) remove=$(field 6) action=$(field 7)
attributes=$((attributes | 0x200))
# libmsi takes no NULL in an INSERT: empty fields are left out.
columns="\`UpgradeCode\`, \`Attributes\`, \`ActionProperty\`" values="'$code', $attributes, '$action'"
add() { if [ -n "$2" ]; then columns+=", \`$1\`"; values+=", '$2'"; fi; }
add VersionMin "$min"; add VersionMax "$max"; add Language "$language"; add Remove "$remove"
msibuild "$msi" \
  -q "DELETE FROM \`Upgrade\` WHERE \`ActionProperty\` = '$property'" \
  -q "INSERT INTO \`Upgrade\` ($columns) VALUES ($values)"
# The package is only right if the table now says so.
table | awk -F'\t' -v p="$property" '$7 == p && int($5 / 512) % 2 == 1 { found = 1 } END { exit !found }' \
  || { echo "$msi: Upgrade row for $property is not inclusive of its maximum" >&2; exit 1; }
