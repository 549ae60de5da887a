// Seeds for the mount table fuzz target: tables as the kernel writes them, with escapes and odd lines.
#include "fuzz/seeds/seed_registry.h"

#include <string>

TWK_FUZZ_SEEDS(mount_table)
{
    WriteTextSeed(folder, "system", "overlay / overlay rw,relatime,lowerdir=/a:/b 0 0\nproc /proc proc rw 0 0\n"
                                    "/dev/sda2 /home ext4 rw 0 0\n");
    // The doubled backslash puts a single one into the file, so the mount point holds the octal
    // escape \040, a space.
    WriteTextSeed(folder, "volumes", "/dev/sdb1 /media/anna/USB\\040STICK vfat rw 0 0\n"
                                     "/dev/sr0 /run/media/bob/CD iso9660 ro 0 0\n"
                                     "server:/x /mnt/share nfs4 rw 0 0\n"
                                     "host:/y /mnt/ssh fuse.sshfs rw 0 0\n");
    // The escapes stand for a UTF-8 letter in two bytes, a backslash, a zero byte and a tab. The
    // last line separates its fields with tabs.
    WriteTextSeed(folder, "escapes", "a /media/\\303\\251t\\303\\251 vfat rw 0 0\n"
                                     "b /media/x\\134y vfat rw 0 0\nc /media/\\000 vfat rw 0 0\n"
                                     "d\t/mnt/tab\\011name\text4\trw\t0\t0\r\n");
    // Too few fields, a relative mount point, an octal value too large for a byte, and a lone
    // backslash at the end.
    WriteTextSeed(folder, "bad", "one\n\ntwo fields\nrelative mnt ext4\n/ /\\777 x\n\\");
}
