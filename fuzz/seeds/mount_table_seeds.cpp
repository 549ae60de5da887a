// Seeds for the mount table fuzz target: tables as the kernel writes them, with escapes and odd lines.
#include "fuzz/seeds/seed_registry.h"

#include <string>

namespace {
std::vector<unsigned char> Text(const std::string& s) { return {s.begin(), s.end()}; }
}  // namespace

TWK_FUZZ_SEEDS(mount_table)
{
    WriteSeed(folder, "system", Text("overlay / overlay rw,relatime,lowerdir=/a:/b 0 0\nproc /proc proc rw 0 0\n"
                                     "/dev/sda2 /home ext4 rw 0 0\n"));
    WriteSeed(folder, "volumes", Text("/dev/sdb1 /media/anna/USB\\040STICK vfat rw 0 0\n"
                                      "/dev/sr0 /run/media/bob/CD iso9660 ro 0 0\n"
                                      "server:/x /mnt/share nfs4 rw 0 0\n"
                                      "host:/y /mnt/ssh fuse.sshfs rw 0 0\n"));
    WriteSeed(folder, "escapes", Text("a /media/\\303\\251t\\303\\251 vfat rw 0 0\n"
                                      "b /media/x\\134y vfat rw 0 0\nc /media/\\000 vfat rw 0 0\n"
                                      "d\t/mnt/tab\\011name\text4\trw\t0\t0\r\n"));
    WriteSeed(folder, "bad", Text("one\n\ntwo fields\nrelative mnt ext4\n/ /\\777 x\n\\"));
}
