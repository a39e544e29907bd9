# Writes a fresh installation id beside the program unless one exists.
if(NOT EXISTS "${FILE}")
    string(UUID guid NAMESPACE 6ba7b810-9dad-11d1-80b4-00c04fd430c8
        NAME "${FILE}-${CMAKE_CURRENT_LIST_FILE}" TYPE SHA1)
    string(RANDOM LENGTH 12 ALPHABET 0123456789ABCDEF tail)
    string(TOUPPER "${guid}" guid)
    string(SUBSTRING "${guid}" 0 24 head)
    file(WRITE "${FILE}" "{${head}${tail}}\n")
endif()
