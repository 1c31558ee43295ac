#!/usr/bin/env python3
"""Points a PE32+ image's load configuration directory at its _load_config_used.

GNU ld before 2.41 fills in the directory only for __tls_used, not for the load configuration, so
the structure that platform/win32/load_config.c defines would be ignored by Windows. This sets
the directory's RVA and size from the symbol, as the Microsoft linker does.

    set_load_config.py <nm> <image>
"""
import struct
import subprocess
import sys

LOAD_CONFIG_ENTRY = 10


def main(nm, image):
    symbols = subprocess.run([nm, image], check=True, capture_output=True, text=True).stdout
    address = None
    for line in symbols.splitlines():
        fields = line.split()
        if len(fields) == 3 and fields[2] == "_load_config_used":
            address = int(fields[0], 16)
    if address is None:
        sys.exit(f"{image}: no _load_config_used")
    with open(image, "r+b") as pe:
        data = bytearray(pe.read())
        header = struct.unpack_from("<I", data, 0x3C)[0]
        if data[header:header + 4] != b"PE\0\0":
            sys.exit(f"{image}: not a PE image")
        optional = header + 24
        if struct.unpack_from("<H", data, optional)[0] != 0x20B:
            sys.exit(f"{image}: not PE32+")
        image_base = struct.unpack_from("<Q", data, optional + 24)[0]
        rva = address - image_base
        # The structure's own first field is its size.
        sections = optional + struct.unpack_from("<H", data, header + 20)[0]
        size = None
        for n in range(struct.unpack_from("<H", data, header + 6)[0]):
            entry = sections + 40 * n
            virtual_size, virtual_address, _, raw_pointer = struct.unpack_from("<IIII", data,
                                                                                entry + 8)
            if virtual_address <= rva < virtual_address + virtual_size:
                size = struct.unpack_from("<I", data, raw_pointer + rva - virtual_address)[0]
        if size is None:
            sys.exit(f"{image}: _load_config_used lies in no section")
        struct.pack_into("<II", data, optional + 112 + 8 * LOAD_CONFIG_ENTRY, rva, size)
        pe.seek(0)
        pe.write(data)


if __name__ == "__main__":
    main(*sys.argv[1:])
