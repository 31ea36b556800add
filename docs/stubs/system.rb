module KAVRO
  # System information: the Windows version, the computer and user names, environment variables, network adapters and more.
  #
  # The functions of this module are not in this build yet.
  module System
  end
end
