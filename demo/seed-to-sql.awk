# Turns demo/seed.txt into the SQL that writes the demo library:
#   awk -f demo/seed-to-sql.awk demo/seed.txt | sqlite3 LIBRARY.mdb
# Rows of [index] are written in the order of the lines, so every section
# follows its chapter and every sub-section its section, as the tree loads them.
function fail(message) { printf "seed.txt:%d: %s\n", NR, message > "/dev/stderr"; failed = 1; exit 1 }
function trim(s) { sub(/^[ \t]+/, "", s); sub(/[ \t]+$/, "", s); return s }
function quote(s) { gsub(/'/, "''", s); return "'" s "'" }

BEGIN {
    n = split("m 1 m2 2 m3 3 10m 10 10m2 20 10m3 30 100m 100 100m2 200 100m3 300 " \
              "1000m 1000 1000m2 2000 1000m3 3000 t 4 10t 40 100t 400 kg 5 10kg 50 100kg 500 " \
              "No. 6 10No. 60 100No. 600", pairs, " ")
    for (i = 1; i < n; i += 2) unitCode[pairs[i]] = pairs[i + 1]
    print "BEGIN;"
    print "CREATE TABLE [index](id INTEGER PRIMARY KEY AUTOINCREMENT, sura TEXT, suraname TEXT);"
    print "CREATE TABLE [ysdek](id INTEGER PRIMARY KEY AUTOINCREMENT, denumber TEXT, fxname TEXT, danw TEXT, unitcode INTEGER, sura TEXT);"
}

/^[ \t]*(#|$)/ { next }

{
    sub(/\r$/, "")
    match($0, /^ */)
    indent = RLENGTH
    text = substr($0, indent + 1)
}

text ~ /^- / {
    if (current == "") fail("a quota item before any chapter")
    count = split(substr(text, 3), field, "|")
    if (count != 4) fail("a quota item needs: number | name | unit | calculation unit")
    for (i = 1; i <= 4; ++i) field[i] = trim(field[i])
    if (!(field[4] in unitCode)) fail("unknown calculation unit " field[4])
    printf "INSERT INTO [ysdek](denumber, fxname, danw, unitcode, sura) VALUES(%s, %s, %s, %d, %s);\n",
           quote(field[1]), quote(field[2]), quote(field[3]), unitCode[field[4]], quote(current)
    hasQuotas[current] = 1
    next
}

{
    if (indent % 2 != 0 || indent > 4) fail("chapters are indented by 0, 2 or 4 spaces")
    level = indent / 2 + 1
    if (level == 1) { chapter++; section = 0; subsection = 0; code = chapter ".0.0"; parent = "" }
    else if (level == 2) { if (!chapter) fail("a section before any chapter"); section++; subsection = 0; code = chapter "." section ".0"; parent = chapter ".0.0" }
    else { if (!section) fail("a sub-section before any section"); subsection++; code = chapter "." section "." subsection; parent = chapter "." section ".0" }
    if (parent in hasQuotas) fail("a chapter that holds quota items gets no sub-chapters")
    printf "INSERT INTO [index](sura, suraname) VALUES(%s, %s);\n", quote(code), quote(trim(text))
    current = code
}

END { if (!failed) print "COMMIT;" }
