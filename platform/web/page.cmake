# Writes the page with the size of the built code filled in: the loading bar counts the code as
# it arrives, and a compressed transfer does not say how big the code is.
#   cmake -DPAGE=index.html -DCODE=soulward.wasm -DOUT=site/index.html -P page.cmake
file(SIZE ${CODE} bytes)
file(READ ${PAGE} text)
string(REPLACE "@SW_CODE_BYTES@" "${bytes}" text "${text}")
file(WRITE ${OUT} "${text}")
