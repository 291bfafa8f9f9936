#!/usr/bin/python3
"""Writes the calling code of each region known to Debian's phonenumbers
package, one "REGION<TAB>CODE" line each (ISO 3166 alpha-2, sorted).

  region_calling_codes.py OUTPUT"""

import sys

import phonenumbers


def main():
    rows = {}
    for code, regions in phonenumbers.COUNTRY_CODE_TO_REGION_CODE.items():
        for region in regions:
            if len(region) == 2 and region.isalpha() and region != "ZZ":
                rows.setdefault(region.upper(), code)
    with open(sys.argv[1], "w", encoding="utf-8") as f:
        for region in sorted(rows):
            f.write("%s\t%d\n" % (region, rows[region]))


if __name__ == "__main__":
    main()
