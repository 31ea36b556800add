module KAVRO
  # About the machine: the Windows version, system metrics and network adapters.
  #
  # The functions of this module are not in this build yet.
  module System
  end
end
