"""The western stick figures of Stellarium's constellationship.fab: per constellation its lines
as pairs of HIP numbers, in the file's order."""


def read_figures(path, abbreviations):
    by_lower = {a.lower(): a for a in abbreviations}
    figures = {}
    for line in open(path):
        fields = line.split()
        if not fields:
            continue
        abbrev = by_lower[fields[0].lower()]
        count = int(fields[1])
        hips = [int(f) for f in fields[2:]]
        if len(hips) != 2 * count:
            raise SystemExit(f"{path}: {abbrev} announces {count} lines but lists {len(hips)} stars")
        figures[abbrev] = [(hips[2 * i], hips[2 * i + 1]) for i in range(count)]
    return figures
